# The scenes of the demo: each content/scenes/NAME.scene with the texture recipes it uses and
# the geometry ids it defines.
jubilee_scene(ostrel
  TEXTURES ostrel_brass ostrel_enamel ostrel_nebula ostrel_glow
  GEOMETRY shell0 ring1 shell2 ring3 shell4 core)
