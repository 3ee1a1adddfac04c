/* stb_vorbis's implementation, compiled once (without its stdio file API). */
#define STB_VORBIS_NO_STDIO
#include <stb_vorbis.h>
