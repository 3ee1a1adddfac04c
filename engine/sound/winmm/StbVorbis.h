// The one function of stb_vorbis (Debian's libstb-dev) the decoder uses; its
// implementation is compiled in StbVorbis.c.
#pragma once

extern "C" int stb_vorbis_decode_memory(const unsigned char* mem, int len, int* channels, int* sample_rate,
                                        short** output);
