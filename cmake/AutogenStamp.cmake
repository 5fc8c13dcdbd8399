# With globbed sources, a header added later can miss the automatic moc step of an incremental
# build. Writing the source list into a file the moc step depends on makes it run again whenever
# the list changes.
function(toravi_autogen_stamp target)
  get_target_property(sources ${target} SOURCES)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.stamp)
  string(JOIN "\n" content ${sources})
  if(EXISTS ${stamp})
    file(READ ${stamp} old)
  else()
    set(old "")
  endif()
  if(NOT old STREQUAL content)
    file(WRITE ${stamp} "${content}")
  endif()
  set_property(TARGET ${target} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS ${stamp})
endfunction()
