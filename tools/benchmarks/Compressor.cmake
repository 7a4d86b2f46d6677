# Compressor throughput against JUCE's own compressor, measured in the same run.
# juce_dsp pulls in juce_audio_formats, whose Debian build uses the system FLAC and Vorbis.
find_package(PkgConfig REQUIRED)
pkg_check_modules(vesk_benchmark_codecs REQUIRED IMPORTED_TARGET flac vorbis vorbisfile vorbisenc ogg)

add_executable(vesk_compressor_benchmark tools/benchmarks/CompressorBenchmark.cpp)
target_link_libraries(vesk_compressor_benchmark
    PRIVATE
        vesk_compressor vesk_test_juce benchmark::benchmark PkgConfig::vesk_benchmark_codecs
        vesk_warnings juce::juce_recommended_config_flags)
