#pragma once
// Curves as editor fields: the codec now lives with the other field codecs (it reads the key list
// this header used to, as well as {"keys": [...]}). Kept so existing includes stay valid.

#include "engine/reflect/TypeRegistry.h"
