# Two headless runs of the same frames and seed, each in a fresh data folder,
# must write the same screenshot byte for byte. Frame 75 is halfway through
# the splash's fade, where a frame of another length shows at once.
foreach(run a b)
  file(REMOVE_RECURSE "${WORK}/${run}")
  execute_process(
    COMMAND "${VREL}" --headless --window 320x180 --seed 3 --frames 75 --data-dir "${WORK}/${run}"
            --screenshot "${WORK}/${run}.png"
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "run ${run} exited ${status}: ${errors}")
  endif()
endforeach()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/a.png" "${WORK}/b.png" RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "two headless runs of the same frames wrote different screenshots")
endif()
