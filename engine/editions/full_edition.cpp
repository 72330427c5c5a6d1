// Full edition of the script engine: the generator, documentation and signing exports are live.
