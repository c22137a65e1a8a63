# Each content generator under scripts/ checks that the files it writes into
# the tree are what it would write now; a generator added later is picked up.
find_package(Python3 3.7 REQUIRED COMPONENTS Interpreter)
file(GLOB QM_GENERATORS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/scripts/make_*.py")
foreach(generator IN LISTS QM_GENERATORS)
  get_filename_component(name "${generator}" NAME_WE)
  # -B: a check leaves no bytecode caches in the source tree.
  add_test(NAME GeneratedContent.${name} COMMAND "${Python3_EXECUTABLE}" -B "${generator}" --check)
  set_tests_properties(GeneratedContent.${name} PROPERTIES TIMEOUT 300)
endforeach()
