// The counting operator new of the allocation tests, defined once for the whole executable.

#include "bench/AllocationCounter.h"
