// The hot-patch script bundled with this release. The kit only runs this resource, never a
// file from disk or the network; this release patches nothing.
log("hotpatch: nothing to patch in this release");
