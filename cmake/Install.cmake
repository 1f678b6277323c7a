# `cmake --install`: the game, its scenes, a desktop entry and an icon.
# Included from the root CMakeLists.txt after the targets exist.
include(GNUInstallDirs)
get_filename_component(BUSGAME_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

install(TARGETS busgame RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The executable finds its content in ../share/busgame/scenes.
install(DIRECTORY ${BUSGAME_ROOT}/scenes/ DESTINATION ${CMAKE_INSTALL_DATADIR}/busgame/scenes)
install(FILES ${BUSGAME_ROOT}/data/busgame.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${BUSGAME_ROOT}/data/busgame.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
