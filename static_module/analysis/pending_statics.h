// The parameter-variation steps now live in parameter_variation.h; this
// header forwards to it for the files that still include it.
#pragma once

#include "static_module/analysis/parameter_variation.h"
