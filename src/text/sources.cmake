# Text subsystem: quad renderer, sprites, bitmap font and layout.
target_sources(jubilee_lib PRIVATE
)
