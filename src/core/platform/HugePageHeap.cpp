// Read by jemalloc when it starts (see cmake/HugePageHeap.cmake): its heap and its own
// bookkeeping on transparent huge pages. Linked only into executables that use jemalloc.
//
// One arena: by default each of the analysis's worker threads gets an arena of its own, and
// every arena takes fresh huge pages for the same kinds of objects. A million-line import
// peaked about 45 MB higher that way, and was no faster: the threads' caches already keep
// small allocations off the arena's lock.

extern "C" {
extern const char* malloc_conf;
const char* malloc_conf = "thp:always,metadata_thp:always,narenas:1";
}
