// Runtime edition of the script engine: the generator, documentation and signing exports report that they are disabled.
