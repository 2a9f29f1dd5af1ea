/* Every export of one family, recording its call and answering 0. The behaviour file replaces
 * the few entries whose answers matter: weak definitions give way to those. A Windows DLL cannot
 * export a weak symbol; there the behaviour file is linked first and the linker keeps the first
 * definition of a name. */
#include "test_driver_log.h"

#ifdef _WIN32
#define TEST_GENERIC_LINKAGE
#else
#define TEST_GENERIC_LINKAGE __attribute__((weak))
#endif

#define TEST_GENERIC_EXPORT(ret, name, params)           \
    DRIVER_EXPORT TEST_GENERIC_LINKAGE ret name params { \
        test_driver_log(#name, -1);                      \
        return 0;                                        \
    }

#if defined(TEST_FAMILY_IS_LAMP)
LAMP_API_ENTRIES(TEST_GENERIC_EXPORT)
#elif defined(TEST_FAMILY_IS_METER)
METER_API_ENTRIES(TEST_GENERIC_EXPORT)
#else
LED_API_ENTRIES(TEST_GENERIC_EXPORT)
#endif
