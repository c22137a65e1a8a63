// jemalloc reads this before its first allocation: every mapping it makes may
// use transparent huge pages, so a crowd's objects sit on few TLB entries.
#ifdef QM_JEMALLOC
extern "C" {
extern const char* malloc_conf;
const char* malloc_conf = "thp:always";
}
#endif
