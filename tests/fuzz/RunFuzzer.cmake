# Runs the OBJ fuzzer for 60 seconds on a working copy of the seed corpus; any crash fails the test.
file(MAKE_DIRECTORY ${CORPUS})
file(GLOB seeds ${SEEDS}/*)
file(COPY ${seeds} DESTINATION ${CORPUS})
execute_process(COMMAND ${FUZZER} -max_total_time=60 -max_len=4096 -rss_limit_mb=2048 -timeout=10
                        -print_final_stats=1 ${CORPUS}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the OBJ fuzzer stopped with ${result}")
endif()
