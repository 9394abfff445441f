#include "static_module/analysis/pending_statics.h"
