# The scenes of the demo: each content/scenes/NAME.scene with the texture recipes it uses and
# the geometry ids it defines.
jubilee_scene(ostrel
  TEXTURES ostrel_brass ostrel_enamel ostrel_nebula ostrel_glow
  GEOMETRY shell0 ring1 shell2 ring3 shell4 core)
jubilee_scene(quorv
  TEXTURES quorv_bricks quorv_cobbles quorv_night quorv_window quorv_ball quorv_bin quorv_glass quorv_glow quorv_wood
  GEOMETRY ground wallhigh walllow wallend window pole arm shade bulb ball bottle bin lid crate bag)
jubilee_scene(vop
  TEXTURES vop_floor vop_lanes vop_wall vop_stone vop_column vop_hull vop_neon
  GEOMETRY hall vault column neon body visor halo fin dome lanes gate)
jubilee_scene(plimsotest
  TEXTURES plimso_brain plimso_tiles plimso_wall plimso_metal plimso_glass plimso_spark
  GEOMETRY brain floor room pedestal jar coil ring)
jubilee_scene(bramsk
  TEXTURES bramsk_board bramsk_felt bramsk_dice bramsk_skin bramsk_bubble bramsk_rods
  GEOMETRY table board bubble ring die finger nail rod pawnR pawnY pawnG pawnB)
jubilee_scene(wendrix
  TEXTURES kouru0w_height kouru0f_height enemy_height wendrix_wall wendrix_floor wendrix_hull wendrix_sky
  GEOMETRY kouru enemy)
jubilee_scene(zarnel
  TEXTURES zarnel_space zarnel_planet zarnel_ring zarnel_foil zarnel_solar zarnel_petal
  GEOMETRY planet rings sat sat2 flower)
