target_sources(zngame PRIVATE
)
