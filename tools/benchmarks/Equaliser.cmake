# Equaliser benchmarks; each helper appends its own target.

# Filter bands and the six-band chain against a JUCE biquad cascade, in the same run. JUCE's IIR
# coefficients live in the juce_dsp unit, which also pulls in the audio formats and their codecs.
add_executable(vesk_filter_benchmark tools/benchmarks/FilterBenchmark.cpp)
target_link_libraries(vesk_filter_benchmark
    PRIVATE vesk_equaliser vesk_test_juce benchmark::benchmark vesk_warnings juce::juce_recommended_config_flags
            FLAC vorbisenc vorbisfile vorbis ogg)

# The whole equaliser processor per stereo block against nine JUCE biquads per channel and a
# smoothed gain, in the same run.
add_executable(vesk_processor_benchmark tools/benchmarks/ProcessorBenchmark.cpp)
target_link_libraries(vesk_processor_benchmark
    PRIVATE vesk_equaliser vesk_test_juce benchmark::benchmark vesk_warnings juce::juce_recommended_config_flags
            FLAC vorbisenc vorbisfile vorbis ogg)
