// The one place stb_truetype and stb_rect_pack (header-only) are compiled, for every platform
// the player builds for.
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
