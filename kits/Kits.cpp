// The kits are stand-ins for the vendor SDKs, each in its own folder.
