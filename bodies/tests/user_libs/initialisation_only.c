/* A user routine library for the tests with its initialisation routine
 * and none of the routines that the items ask for. */
void hlainit_(void) {}
