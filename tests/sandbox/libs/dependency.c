/* A library an agent library needs, lying beside it. */
int vfoot_test_dependency(void) { return 0; }
