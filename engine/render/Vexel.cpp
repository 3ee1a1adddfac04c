// placeholder until the render kernel lands
void zn_vexel_placeholder() {}
