// The `quarterturn` command.
int main() { return 0; }
