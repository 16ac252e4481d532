# Makes, in the folder FARM, the module folder with links that the OpenFileInside tests
# of the platform layer read (src/platform/file_handle_test.cpp describes it). For the
# Windows tests under Wine, whose programs cannot make symbolic links: cmake runs on the
# host, and Wine follows the host's links.
#   cmake -DFARM=<folder> -P make_link_farm.cmake
if(NOT FARM)
  message(FATAL_ERROR "make_link_farm: FARM is not set")
endif()
file(REMOVE_RECURSE ${FARM})
file(MAKE_DIRECTORY ${FARM}/module/sub ${FARM}/module-twin ${FARM}/outside)
file(WRITE ${FARM}/module/file.txt "in")
file(WRITE ${FARM}/module/sub/deep.txt "deep")
file(WRITE ${FARM}/module-twin/x.txt "twin")
file(WRITE ${FARM}/outside/secret.txt "secret")
file(CREATE_LINK ${FARM}/module/file.txt ${FARM}/module/link-in-file SYMBOLIC)
file(CREATE_LINK ${FARM}/module/sub ${FARM}/module/link-in-folder SYMBOLIC)
file(CREATE_LINK ${FARM}/outside/secret.txt ${FARM}/module/link-out-file SYMBOLIC)
file(CREATE_LINK ${FARM}/outside ${FARM}/module/link-out-folder SYMBOLIC)
file(CREATE_LINK ${FARM}/module ${FARM}/module-link SYMBOLIC)
