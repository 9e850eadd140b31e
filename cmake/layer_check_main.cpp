// The entry point of the layers' link checks: each links one layer with the layers below it and nothing above, so
// that a call into a later layer fails to link.
int main() {
    return 0;
}
