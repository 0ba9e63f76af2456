// Shared views of the screens.
