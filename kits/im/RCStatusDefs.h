#pragma once

namespace kits::im {

// Connection statuses the IM client reports to its connection-status delegate (as integers).
enum ConnectionStatus {
    ConnectionStatus_Unknown = -1,
    ConnectionStatus_Connected = 0,
    ConnectionStatus_NetworkUnavailable = 1,
    ConnectionStatus_AirplaneMode = 2,
    ConnectionStatus_Cellular2G = 3,
    ConnectionStatus_Cellular3G4G = 4,
    ConnectionStatus_Wifi = 5,
    ConnectionStatus_KickedOfflineByOtherClient = 6,
    ConnectionStatus_LoginOnWeb = 7,
    ConnectionStatus_ServerInvalid = 8,
    ConnectionStatus_ValidateInvalid = 9,
    ConnectionStatus_Connecting = 10,
    ConnectionStatus_Unconnected = 11,
    ConnectionStatus_SignOut = 12,
    ConnectionStatus_TokenIncorrect = 31004,
};

// Error codes of a failed connection attempt or a failed send.
enum ErrorCode {
    Error_ChannelInvalid = 30001,
    Error_NetworkUnavailable = 30002,
    Error_ResponseTimeout = 30003,
    Error_ServerUnavailable = 31003,
    Error_TokenIncorrect = 31004,
    Error_NotConnected = 32001,
    Error_ClientNotInit = 33001,
    Error_InvalidParameter = 33003,
};

enum ConversationType {
    ConversationType_Private = 1,
    ConversationType_Discussion = 2,
    ConversationType_Group = 3,
    ConversationType_ChatRoom = 4,
    ConversationType_System = 6,
    ConversationType_AppService = 7,
};

enum MessageDirection {
    MessageDirection_Send = 1,
    MessageDirection_Receive = 2,
};

// Where a message stands on the sending side.
enum SentStatus {
    SentStatus_SENDING = 10,
    SentStatus_FAILED = 20,
    SentStatus_SENT = 30,
    SentStatus_RECEIVED = 40,
    SentStatus_READ = 50,
};

// The received status of a message. It belongs to the application: the kit stores whatever it
// is given and never changes it on its own (reading a message clears its unread mark only).
enum ReceivedStatus {
    ReceivedStatus_UNREAD = 0,
    ReceivedStatus_READ = 1,
    ReceivedStatus_LISTENED = 2,
};

enum AvatarStyle {
    AvatarStyle_Rectangle = 0,
    AvatarStyle_Cycle = 1,
};

}  // namespace kits::im
