// The application shell; screens join as they are built.
