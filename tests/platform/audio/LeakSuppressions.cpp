// libvorbis (through libsndfile) leaks its codec setup when it gives up on a malformed Ogg stream
// (xiph/vorbis issue 125). The damaged-file tests open such streams on purpose; the leak is inside the
// system library, so the leak checker is told to ignore exactly that allocation site.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:vorbis_info_init\n";
}
