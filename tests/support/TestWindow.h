#pragma once

namespace platform {
class Window;
}

namespace testsupport {

// Runs the deleteLater()s now, so a test sees what is really gone.
void flushDeletes();

// A new window for one test, animations instant; shown as the key window unless told not to.
platform::Window* openTestWindow(bool makeKeyAndVisible = true);
// Deletes the test's window, with everything it left for deletion, and clears the pointer.
void closeTestWindow(platform::Window*& window);

}  // namespace testsupport
