// Read by jemalloc when it starts (see cmake/HugePageHeap.cmake): its heap and its own
// bookkeeping on transparent huge pages. Linked only into executables that use jemalloc.

extern "C" {
extern const char* malloc_conf;
const char* malloc_conf = "thp:always,metadata_thp:always";
}
