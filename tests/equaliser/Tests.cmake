# Equaliser test programs; each helper appends its own suite.

vesk_add_test_suite(vesk_equaliser_processor_tests
    SOURCES
        tests/equaliser/ProcessorLevelTests.cpp
        tests/equaliser/ProcessorMeteringTests.cpp
        tests/equaliser/ProcessorGainRampTests.cpp
    LIBRARIES vesk_equaliser)
