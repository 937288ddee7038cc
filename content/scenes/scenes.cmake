# The scenes of the demo, each content/scenes/NAME.scene: its geometry and the textures it uses
# are read from the file itself. RECIPES names the recipe group (tools/textures/GROUP_textures.cpp)
# when it is not the scene's name; LOADED lists the textures the demo's code loads by path.
jubilee_scene(ostrel)
jubilee_scene(quorv)
jubilee_scene(vop)
jubilee_scene(plimsotest RECIPES plimso)
jubilee_scene(bramsk)
# The height maps fx_wendrix.cpp turns into normal maps.
jubilee_scene(wendrix LOADED kouru0w_height kouru0f_height enemy_height)
jubilee_scene(zarnel)
