#pragma once
// An editor-bindable event list whose callbacks take one text.

#include <string>

#include "engine/callback/EventList.h"

using MyStringEvent = engine::EventList<std::string>;
