# The game library's headless tests in the browser build, from the same
# sources as on Linux: particles (drawn on SDL's software renderer: node has
# no canvas), players, options over the headless dialogs, scores' tables.
# Not here: the tests in real windows (gui) and those that start other
# processes or servers.
set(particles ${PROJECT_SOURCE_DIR}/tests/particles)
zn_test(NAME test_particles
  SOURCES ${particles}/ParticleUpdateTest.cpp ${particles}/ParticlePoolTest.cpp ${particles}/ParticleDrawTest.cpp
          ${particles}/EffectFileTest.cpp ${particles}/EffectTest.cpp ${particles}/ParticleSystemTest.cpp
  LIBS znparticles_internal)
target_include_directories(test_particles PRIVATE ${particles})
zn_copy_particle_shapes(test_particles)
zn_test(NAME test_particles_frames SOURCES ${particles}/ParticleFrameTableTest.cpp LIBS znparticles_internal)
zn_test(NAME test_particles_app SOURCES ${particles}/GameAppParticlesTest.cpp LIBS zngame)
set_tests_properties(test_particles test_particles_app PROPERTIES WORKING_DIRECTORY $<TARGET_FILE_DIR:test_particles>)
set_property(TEST test_particles test_particles_app APPEND PROPERTY ENVIRONMENT SDL_VIDEODRIVER=dummy)

set(players ${PROJECT_SOURCE_DIR}/tests/players)
zn_test(NAME test_players_files
  SOURCES ${players}/PlayerFilesTest.cpp ${PROJECT_SOURCE_DIR}/players/PlayerFiles.cpp LIBS zncore zntext)
zn_test(NAME test_players_progress SOURCES ${players}/PlayerProgressTest.cpp LIBS zngame)
zn_test(NAME test_players_dialog SOURCES ${players}/PlayerDialogTest.cpp LIBS zngame)

set(options ${PROJECT_SOURCE_DIR}/tests/options)
zn_test(NAME test_options_keynames
  SOURCES ${options}/KeyNamesTest.cpp ${PROJECT_SOURCE_DIR}/options/KeyNames.cpp LIBS zncore zntext)
zn_test(NAME test_options_layout SOURCES ${options}/KeyboardLayoutTest.cpp LIBS zngame)
zn_test(NAME test_options_dialog SOURCES ${options}/OptionsDialogTest.cpp LIBS zngame)
zn_test(NAME test_options_keyboard SOURCES ${options}/KeyboardDialogTest.cpp LIBS zngame)

zn_test(NAME scores_tables_test SOURCES ${PROJECT_SOURCE_DIR}/tests/scores/HighScoresTest.cpp LIBS zngame)
target_include_directories(scores_tables_test PRIVATE ${ZN_SCORE_KEYS_DIR})
zn_web_skip(scores_tables_test HighScores.LoadsWhileAnotherInstanceSavesFindWholeTables)  # another process
