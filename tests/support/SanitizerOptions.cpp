// Built into the sanitized hosts that load the plug-in's modules.
//
// This toolchain's sanitizer runtime follows each new dynamic TLS block through
// __tls_get_addr and takes its extent from a header that older glibc versions kept in front
// of it. This glibc takes the block from malloc and keeps no such header, so for
// any block that starts 16 bytes into a page the runtime reads the heap chunk's own header
// as a start and a size: a block of one byte becomes 64 GiB at a low address, which the
// leak check then scans and crashes on ("Tracer caught signal 11"). Which module's block
// lands there depends only on the order of earlier allocations.
//
// Without the interception nothing is lost here: the blocks come from the dynamic linker's
// allocations, which the leak check already treats as roots, and the interception gives
// every other block a size of zero anyway. Environment options still take precedence.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
