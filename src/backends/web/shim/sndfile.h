// The audio clip decodes through libsndfile, which is not built for the browser. In the browser build
// <sndfile.h> is this header: the part of that library's interface the clip calls, answered by
// WebSoundFile.cpp for the two formats the game ships (Ogg Vorbis through stb_vorbis, and PCM or float
// WAV read directly).
#pragma once
#include <cstdint>

using sf_count_t = int64_t;

struct SNDFILE;

struct SF_INFO {
    sf_count_t frames;
    int samplerate;
    int channels;
    int format;
    int sections;
    int seekable;
};

struct SF_FORMAT_INFO {
    int format;
    const char* name;
    const char* extension;
};

enum {
    SFM_READ = 0x10,
    SF_FORMAT_WAV = 0x010000,
    SF_FORMAT_OGG = 0x200000,
    SF_FORMAT_MPEG = 0x230000,
    SF_FORMAT_TYPEMASK = 0x0FFF0000,
    SF_FORMAT_SUBMASK = 0x0000FFFF,
    SF_FORMAT_PCM_16 = 0x0002,
    SF_FORMAT_PCM_24 = 0x0003,
    SF_FORMAT_PCM_32 = 0x0004,
    SF_FORMAT_FLOAT = 0x0006,
    SF_FORMAT_DOUBLE = 0x0007,
    SF_FORMAT_ALAC_20 = 0x0071,
    SF_FORMAT_ALAC_24 = 0x0072,
    SF_FORMAT_ALAC_32 = 0x0073,
    SF_FORMAT_VORBIS = 0x0060,
    SF_ERR_NO_ERROR = 0,
    SF_ERR_UNRECOGNISED_FORMAT = 1,
    SF_ERR_SYSTEM = 2,
    SF_ERR_MALFORMED_FILE = 3,
    SFC_GET_FORMAT_MAJOR_COUNT = 0x1030,
    SFC_GET_FORMAT_MAJOR = 0x1031,
};

SNDFILE* sf_open(const char* path, int mode, SF_INFO* info);
int sf_close(SNDFILE* file);
sf_count_t sf_readf_float(SNDFILE* file, float* out, sf_count_t frames);
int sf_error(SNDFILE* file);
const char* sf_strerror(SNDFILE* file);
int sf_command(SNDFILE* file, int command, void* data, int size);
