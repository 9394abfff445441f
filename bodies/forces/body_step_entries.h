// The body state and motion routines as the coupled step reaches them
// through the force-model entries record: each entry takes its arrays from
// the body-system work array. The record starts with these entries set;
// models not yet built stay unset.
#pragma once

#include "bodies/coupled/force_model_entries.h"

namespace tendra {

// The entries record with every built routine set.
ForceModelEntries built_force_model_entries();

}  // namespace tendra
