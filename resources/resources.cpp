// The resource files are compiled in by qt_add_resources; this unit only gives the library a
// source of its own.
namespace broker {
int resourcesLibrary() {
    return 1;
}
}  // namespace broker
