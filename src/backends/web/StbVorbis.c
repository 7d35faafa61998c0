// stb_vorbis's implementation, compiled once for the browser build's sound decoding.
#include <stb/stb_vorbis.h>
