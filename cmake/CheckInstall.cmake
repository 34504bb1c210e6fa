# Checks that every file a desktop looks for is under PREFIX; with STAGE instead, installs the
# build tree BUILD_DIR into STAGE, emptied first, and checks there.
#   cmake -DAPP_ID=... -DPREFIX=/usr -P cmake/CheckInstall.cmake
#   cmake -DAPP_ID=... -DBUILD_DIR=... -DSTAGE=... -P cmake/CheckInstall.cmake
if(DEFINED STAGE)
    file(REMOVE_RECURSE "${STAGE}")
    execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${STAGE}"
        RESULT_VARIABLE result OUTPUT_QUIET)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "installing into ${STAGE} failed")
    endif()
    set(PREFIX "${STAGE}")
endif()
set(expected games/tallix share/man/man6/tallix.6.gz share/doc/tallix/copyright
    share/doc/tallix/changelog.gz share/applications/${APP_ID}.desktop
    share/metainfo/${APP_ID}.metainfo.xml share/icons/hicolor/scalable/apps/${APP_ID}.svg)
foreach(size 16 22 24 32 48 64 128 256)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
foreach(file IN LISTS expected)
    if(NOT EXISTS "${PREFIX}/${file}")
        message(FATAL_ERROR "not installed: ${PREFIX}/${file}")
    endif()
endforeach()
