// The address sanitizer's defaults for every test program (ASAN_OPTIONS still overrides
// them). The leak checker's stop-the-world walk can trip over the thread-local blocks the GL
// driver loads at run time and crash after a test has passed; it need not follow them, since
// what the driver allocates there is not the game's to free.
extern "C" const char* __asan_default_options();

extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
