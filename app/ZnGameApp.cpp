void zn_game_placeholder() {}
