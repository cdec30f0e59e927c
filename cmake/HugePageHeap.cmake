# jemalloc with its heap on transparent huge pages, for the program and the benchmarks.
# A million-line import first touches gigabytes of fresh memory; with 4 KiB pages the page
# faults and TLB misses took about half of its time. Linked only when the library is
# installed (Debian: libjemalloc-dev); without it the system allocator serves as before.
find_library(SKEINMAP_JEMALLOC_LIBRARY NAMES jemalloc)
# A sanitizer that watches the heap brings its own allocator, which jemalloc would bypass.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*(address|thread|leak|memory)")
  set(SKEINMAP_HUGE_PAGE_HEAP OFF)
endif()

function(skeinmap_huge_page_heap target)
  if(SKEINMAP_HUGE_PAGE_HEAP AND SKEINMAP_JEMALLOC_LIBRARY)
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src/core/platform/HugePageHeap.cpp)
    target_link_libraries(${target} PRIVATE ${SKEINMAP_JEMALLOC_LIBRARY})
  endif()
endfunction()
