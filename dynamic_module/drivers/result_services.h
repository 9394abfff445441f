// The services of the results subsystem that the time-domain drivers call:
// the step writers of the dynamic result file (results/step_results.h) and
// of the export files (results/ascii_results.h), the transformation of
// stored steps into time series (results/time_series.h), the end-of-run
// outputs (results/end_of_run.h, with the seafloor results of
// results/seafloor_results.h and the VIV response plots of
// results/viv_plots.h) and the coupled-host result processing
// (results/coupled_host_results.h).
//
// Common arguments: KEYDYN the key record and MPFDYN the file-pointer table
// of the dynamic result file; ITDMET 1 linear, 2 nonlinear analysis.
#pragma once

#include "dynamic_module/results/ascii_results.h"
#include "dynamic_module/results/coupled_host_results.h"
#include "dynamic_module/results/end_of_run.h"
#include "dynamic_module/results/response_statistics.h"
#include "dynamic_module/results/seafloor_results.h"
#include "dynamic_module/results/step_results.h"
#include "dynamic_module/results/time_series.h"
#include "dynamic_module/results/viv_plots.h"
