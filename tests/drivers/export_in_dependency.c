/* A library that a driver depends on and that exports the very names the driver lacks. */
#define EXPORTED __attribute__((visibility("default")))

EXPORTED int GetMultiplicationFactor(void) {
    return 1;
}
EXPORTED int GetNumDevicesConnected(void) {
    return 1;
}
EXPORTED int DisconnectPC(void) {
    return 1;
}
