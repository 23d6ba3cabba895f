#include "core_test_support.h"
