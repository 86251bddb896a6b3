# Writes what `boxing types` prints to OUT, through a temporary file so a failed run leaves the
# checked-in reference alone. Run by the scene-types build target:
#   cmake -DBOXING=<runner> -DOUT=<file> -P write-scene-types.cmake
execute_process(COMMAND "${BOXING}" types OUTPUT_FILE "${OUT}.tmp" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${OUT}.tmp")
  message(FATAL_ERROR "boxing types failed (${status})")
endif()
file(RENAME "${OUT}.tmp" "${OUT}")
message(STATUS "wrote ${OUT}")
